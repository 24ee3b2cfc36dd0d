// Typed text for widgets: the platform (the device's keyboard, the launcher's
// window or its input script) hands typed text and the backspace key to the
// receiver that has the keyboard, at most one at a time (a text field after a
// tap on it). Rendering thread only.
#pragma once

#include <cstddef>

namespace stage2d {
namespace extension {

class UITextInputReceiver {
 public:
  virtual ~UITextInputReceiver() = default;
  virtual void insertText(const char* utf8, size_t length) = 0;
  virtual void deleteBackward() = 0;
};

class UITextInput {
 public:
  static void attach(UITextInputReceiver* receiver);   // takes the keyboard from the previous one
  static void detach(UITextInputReceiver* receiver);   // only if it has the keyboard
  static UITextInputReceiver* current();
  static bool insertText(const char* utf8);            // false when no receiver has the keyboard
  static bool deleteBackward();
};

}  // namespace extension
}  // namespace stage2d
