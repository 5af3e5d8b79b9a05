#pragma once

namespace orders {

// The four kinds of slip work. The digit is the kind digit of the slip numbers that postings of
// that kind write.
enum class Mode : int { Order = 0, Correction = 1, Purchase = 2, Return = 3 };

} // namespace orders
