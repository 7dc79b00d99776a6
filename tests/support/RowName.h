#pragma once
// Test names for table rows: the row's name with every character gtest does not take
// in a name turned into '_'.

#include <cctype>
#include <string>

namespace dp::test {

struct RowName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

}  // namespace dp::test
