#pragma once

#include <QObject>

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {

// How a widget follows the interface language: `retranslate` sets its texts
// (from l(), deviceL() and the other tables) and runs now and after every
// change of the language, for as long as `owner` lives. The widget is updated
// in place, so focus, caret and scroll positions survive a change.
//
//   bindTexts(this, [this] { m_title->setText(l().screenSettings); });
void bindTexts(QObject *owner, std::function<void()> retranslate);

} // namespace velk::kit
