#pragma once

#include <QString>

namespace velktest {

bool isWordChar(QChar c);

// The source with its comments and literals blanked (line breaks kept), so
// that a brace, a bracket or a name in them counts for nothing.
QString codeOnly(const QString &source);

} // namespace velktest
