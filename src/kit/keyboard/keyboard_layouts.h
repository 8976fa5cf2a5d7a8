#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "platform/namespaces.h"

namespace velk::kit {

// The languages of the on-screen keyboard's letter keys, in the order its
// language key steps through them.
enum class KeyboardLanguage { Ru, Uz, En };

// The language key's caption: "RU", "UZ", "EN".
QString keyboardLanguageLabel(KeyboardLanguage language);
KeyboardLanguage nextKeyboardLanguage(KeyboardLanguage language);

// Three rows of character keys, one entry per key (a key may insert more
// than one character: the Uzbek oʻ and gʻ).
using KeyRows = std::array<QStringList, 3>;

const KeyRows &letterRows(KeyboardLanguage language);
const KeyRows &symbolRows();

} // namespace velk::kit
