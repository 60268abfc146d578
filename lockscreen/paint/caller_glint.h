// The glint frames of the caller slider's texts: frames 1..29 are copies of frame 0 (the
// white text) whose alpha plane lets a band of light through, moving one step of the
// text's width / 18 per frame. The band is 48 scaled pixels, or the text's width when that
// is narrower. A frame whose band would start at or right of the text's end stays empty.
#pragma once

// The one-way answer text (AnswerGlint), left to right.
void BuildAnswerGlint();
// The two-way answer text (AnswerGlint, at the left end), right to left.
void BuildAnswerGlintLeftward();
// The two-way ignore text (IgnoreGlint, at the right end), left to right.
void BuildIgnoreGlint();
