/*
 * Reads the local time, and sets TZ unless the environment has it.
 */
#include "Clock.h"

namespace plat {

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

void nameLocalZone() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace plat
