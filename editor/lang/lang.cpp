#include "lang.h"

#include "kernel/game/proto_lang.h"
#include "utils/log_process.h"

namespace {

struct Locale
{
    const char* code;
    const char* locale;
};

// Sent as they stand, odd spellings included: the web API expects exactly these.
constexpr Locale kWebLocales[] = {
    {"zh", "zh-CN"}, {"en", "en-US"}, {"es", "es-Es"}, {"pt", "pt-BR"},
    {"vi", "vi-VI"}, {"th", "en-TH"}, {"id", "en-ID"}, {"ru", "ru-RU"},
};

} // namespace

QString get_text(const std::string& key, bool sys)
{
    std::string text;
    LOG_PROCESS_ERROR(request_text(key, sys, text));
    return QString::fromStdString(text);
}

QString get_text(const QString& key, bool sys)
{
    return get_text(key.toStdString(), sys);
}

void set_text(const std::string& key, const QString& text)
{
    request_set_text(key, text.toStdString());
}

void set_text(const QString& key, const QString& text)
{
    set_text(key.toStdString(), text);
}

QString get_locale_codes()
{
    std::string out;
    LOG_PROCESS_ERROR(request_locale_codes(out));
    return QString::fromStdString(out);
}

QString WebLocale(const QString& code)
{
    for (const Locale& l : kWebLocales)
        if (code == l.code)
            return l.locale;
    return {};
}
