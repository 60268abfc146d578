// The two named dialog questions.
#include "settings/paint/dialog_questions.h"

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "settings/layout/text_colours.h"
#include "settings/store/store_state.h"
#include "settings/window/settings_state.h"

// Renders and releases the question pictures that the confirm dialog shows for a language change
// and an exception's deletion.
DialogQuestionsValues DialogQuestions = {};

namespace {

constexpr int32_t kQuestionHeight = 15;
constexpr int32_t kBold = 700;
constexpr UINT kQuestionUnits = 300;

}  // namespace

// The word and the text are joined by one space. The glow setting is read at this moment, so a
// picture already rendered keeps its shadow until it is rendered again.
void RenderDialogQuestion(Surface* question, const WCHAR* word, const WCHAR* text) {
  WCHAR line[kQuestionUnits] = {};
  _snwprintf(line, kQuestionUnits, u"%s %s", word, text);
  const uint8_t shadow = StoreState.GlowText ? 1 : 0;
  RenderText(question, &SettingsState.SettingsDisplay, ScalePixels(kQuestionHeight), kBold, kWhiteText, line,
             DT_SINGLELINE, 0, 0, 0, RGB(0, 0, 0), shadow, shadow);
}

void ReleaseDialogQuestions() {
  ReleaseSurface(&DialogQuestions.ChangeLanguage, false);
  ReleaseSurface(&DialogQuestions.DeleteException, false);
}
