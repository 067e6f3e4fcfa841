// ShownTexts.h -- the texts the game's code writes on screen, each with the box it goes into:
// what the translation and fit check lays out beside the texts the scenes hold themselves.
#pragma once

#include <span>
#include <string_view>

// One text the code shows. Texts with numbers are given as shown with a typical number (the
// string tables hold them as formats: "Up to {0} characters").
struct ShownText {
    std::string_view scene;  // scene name
    std::string_view box;    // object path of the Text element in that scene
    std::string_view text;   // English, as the code writes it
};

// Every text the code writes into a Text element, except those read from content fields the
// check collects itself (level tasks and objectives, control choices, video button labels).
// Add a row here with each new text a component writes.
std::span<const ShownText> CodeShownTexts();
