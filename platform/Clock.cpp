#include "Clock.h"

namespace plat {

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

} // namespace plat
