// The input box: caption, prompt and a text field that starts with the default. The prompt is
// shown as plain text.
#pragma once

#include <QString>

namespace kv {

// OK gives the edited text; Cancel gives the default unchanged.
QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// The same box telling OK from Cancel: OK stores the edited text in value and gives true;
// Cancel leaves value as it was and gives false.
bool inputQuery(const QString& caption, const QString& prompt, QString& value);

}  // namespace kv
