#pragma once

// Texts in the user's language, looked up in the game-side editor kernel's language tables (no
// table of our own, no fallback), and the web locale of an editor language code.

#include <QString>

#include <string>

// The text of key; sys chooses the editor's own captions over the project's texts. Empty when the
// kernel does not answer.
QString get_text(const std::string& key, bool sys);
QString get_text(const QString& key, bool sys);
void set_text(const std::string& key, const QString& text);
void set_text(const QString& key, const QString& text);
// The kernel's table of locale codes as JSON text; empty when the kernel does not answer.
QString get_locale_codes();

// The locale web requests carry for an editor language code; empty for a code not in the table.
QString WebLocale(const QString& code);
