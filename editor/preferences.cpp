#include "preferences.h"

Preferences& Preferences::GetInst()
{
    static Preferences preferences;
    return preferences;
}
