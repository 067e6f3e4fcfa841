// InputField.h -- an editable single-line text field (the player's name).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ph {

class Text;
class GameObject;

// Holds typed text and mirrors it into `textComponent`. Input is UTF-8; control characters and
// invalid sequences are refused; the text never grows beyond `characterLimit` characters (code
// points; 0 = no limit) and is cut only at character boundaries. Focus asks the platform for
// text input (and an on-screen keyboard on touch devices).
class InputField : public Component {
public:
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;  // shown while the text is empty
    int32_t characterLimit = 16;
    std::string text;

    void Start() override;
    // Inserts typed text at the end; returns false when anything had to be refused or cut.
    bool InsertText(std::string_view utf8);
    // InsertText for scripts and bindings (reflected as "InsertText").
    bool TypeText(std::string utf8) { return InsertText(utf8); }
    void Backspace();
    void SetText(std::string_view utf8);
    void Focus();
    void Blur();
    bool focused() const { return m_focused; }
    // Number of characters (code points) of the text.
    size_t Length() const;

    static void Describe(TypeBuilder<InputField>& t);

private:
    void Mirror();
    bool m_focused = false;
};

// UTF-8 helpers shared by text input and storage.
bool IsValidUtf8(std::string_view s);
// Cuts to at most maxChars code points, never inside a sequence.
std::string TruncateUtf8(std::string_view s, size_t maxChars);
size_t Utf8Length(std::string_view s);

}  // namespace ph
