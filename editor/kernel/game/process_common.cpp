#include "kernel/game/process_common.h"

#include <cmath>
#include <limits>

QJsonObject AnswerOk(bool ok)
{
    return QJsonObject{{"ok", ok}};
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}
