// Number text as files hold it: decimal and integer readers, the float range, and what writers
// put for the values read.
#include "fuzz_support.h"

#include "foundation/units.h"
#include "platform/number_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<tv::fuzz::Bytes> seeds;
    for (const char* text :
         {"1.5", "-2E-7", "3.40282346638529E38", "1e39", "$FF", "0x7fffffff", ".5", "5.", "  12 ", "-0"})
        seeds.push_back(tv::fuzz::bytes_of(text));
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    if (tv::read_decimal_text(text, value) == 0) {
        // What a writer puts for it reads back as a number, and one a float holds.
        const double stored = tv::stored_number(value);
        double back = 0;
        if (tv::read_decimal_text(tv::general_number_text(stored, -4), back) != 0 || !std::isfinite(back))
            std::abort();
        // A float holds exactly what fits_float says: no more, and no less than its largest value.
        if (tv::fits_float(value) && !std::isfinite(static_cast<float>(value)))
            std::abort();
        if (!tv::fits_float(value) && std::fabs(value) <= std::numeric_limits<float>::max())
            std::abort();
    }
    long double wide = 0;
    tv::read_decimal_text(text, wide, tv::DecimalUnderflow::IsError);
    tv::IntegerText parsed;
    tv::read_integer_text(text, tv::IntegerLimits::Of<int32_t>(), parsed);
    tv::read_integer_text(text, tv::IntegerLimits::Of<int64_t>(), parsed);
    int32_t error = 0;
    tv::text_to_float_checked(text, 0, error);
    std::string shown;
    tv::float_to_text_checked(tv::text_to_float(text, 0), shown, error);
    if (shown.find("INF") != std::string::npos || shown.find("NAN") != std::string::npos)
        std::abort();
    return 0;
}
