/*
 * Words the message for a data file that could not be read whole, one sentence per read status.
 * Only the over-limit case needs numbers, which the grouping helper makes readable.
 */
#include "texts/data_file_messages.h"

namespace orvale {

std::string withThousandsSeparators(unsigned long long n)
{
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes a digit when the digits left, itself included, are a multiple of three:
        // 1234567 gets one at i = 1 and i = 4. The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string dataFileReadMessage(std::string_view path, platform::ReadStatus status, unsigned long long size,
                                std::string_view missingMessage)
{
    switch (status) {
    case platform::ReadStatus::Ok: return {};
    case platform::ReadStatus::Missing:
    case platform::ReadStatus::NotRegular: return std::string(missingMessage);
    case platform::ReadStatus::TooLarge:
        return std::string(path) + " is " + withThousandsSeparators(size) +
               " bytes: the editor reads files of at most " +
               withThousandsSeparators(platform::kMaxDataFileSize) + " bytes (" +
               std::to_string(platform::kMaxDataFileSize >> 20) + " MB)";
    case platform::ReadStatus::Changing:
        return std::string(path) + " changed while it was read, twice: let the program that writes it finish, then try again";
    }
    return std::string(missingMessage);
}

}  // namespace orvale
