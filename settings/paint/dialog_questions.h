// The questions of the two confirm dialogs that name what they act on, rendered when the
// dialog opens: "Change to LANGUAGE" and "Delete PROGRAM" (the dialog adds ", OK?").
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

struct DialogQuestionsValues {
  Surface ChangeLanguage;   // the language dialog's question
  Surface DeleteException;  // the delete dialog's question
};

extern DialogQuestionsValues DialogQuestions;

// "WORD TEXT" rendered into `question`: s(15), bold, white, with the glow's drop shadow.
void RenderDialogQuestion(Surface* question, const WCHAR* word, const WCHAR* text);
// Gives both pictures back (program exit).
void ReleaseDialogQuestions();
