/*
 * Routes typed text and backspace to one registered receiver, held as an unowned pointer, so a
 * receiver must detach before it is destroyed.
 */
#include "engine/ui/UITextInput.h"

#include <cstring>

namespace stage2d {
namespace extension {

namespace {
UITextInputReceiver* g_receiver = nullptr;
}

void UITextInput::attach(UITextInputReceiver* receiver) { g_receiver = receiver; }

void UITextInput::detach(UITextInputReceiver* receiver) {
  // The comparison keeps a late detach by a former receiver from taking the keyboard off its
  // successor.
  if (g_receiver == receiver) g_receiver = nullptr;
}

UITextInputReceiver* UITextInput::current() { return g_receiver; }

bool UITextInput::insertText(const char* utf8) {
  if (!g_receiver || !utf8) return false;
  g_receiver->insertText(utf8, std::strlen(utf8));
  return true;
}

bool UITextInput::deleteBackward() {
  if (!g_receiver) return false;
  g_receiver->deleteBackward();
  return true;
}

}  // namespace extension
}  // namespace stage2d
