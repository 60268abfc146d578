// The PIN pad (Screen_PasswordPad): four digits behind the slider when the PIN is due. Its
// pictures load before it slides in and its key labels after; a fourth digit checks the PIN
// against the stored form, a wrong one shakes the prompt and boxes away and back with the
// wrong-PIN text, Cancel slides the pad out, and the Emergency Call key opens the dialer,
// which reuses the pad's grid, fonts and background. No digit, key index or position of the
// pad is ever logged.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// Loads pwbox.png and pwkey.png, sizes the pad's fonts and spacing, renders the prompt and
// builds the background strip; the digits are empty and the key row at its place.
void LoadPasswordPad();
// Renders the key labels into the clock's cells (digits, Emergency Call, Cancel) and loads
// the filled box's mark and the backspace picture.
void LoadPasswordKeys();
// The bottom corners' labels of the pad: Emergency Call and Cancel.
void RenderPadCornerLabels();
// Frees the pad's surfaces, forgets the digits and reloads the clock (back to Screen_Locked).
void UnloadPasswordPad();
// Empties the entered digits; the bottom-right key is Cancel again.
void ClearPinDigits();
// One key value of the pad (PadKeyTable): a digit, Cancel, backspace or Emergency Call.
void PressPadKey(BYTE value);
// The four entered digits against the stored PIN: the unlock, or the wrong-PIN animation.
void CheckPassword();
// The wrong-PIN animation: prompt and boxes leave to the left, come back empty from the
// right with `text` over the reddening band (5 + 5 frames).
void ShowWrongPassword(const WCHAR* text);
// Leaves the pad or the dialer for the caller screen (nothing while an emergency call runs).
void ClosePadForCall(bool dim, bool fast);
// The prompt line (the dialer's title) at the prompt height + sizeDelta units.
void DrawPinPrompt(const WCHAR* text, int32_t sizeDelta, int32_t weight);
// The dialer's status line.
void DrawPinMessage(const WCHAR* text);
// Loads gfx\<name> into the shared wide button and notes its half width.
void LoadPanelButton(const WCHAR* name);
// Loads gfx\<name> into the surface; false when it is missing or does not decode.
bool LoadPadPicture(Surface* surface, const WCHAR* name);
// The pad's background strip rebuilt `height` rows high.
void BuildPadBackground(int32_t height);
