// A window for benchmarks: it shows nothing and answers every question no.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "workspace/window_services.h"

namespace orvale::bench {

class SilentWindow : public WindowServices {
public:
    void showMessage(std::string_view) override {}
    bool askYesNo(std::string_view) override { return false; }
    void repaintPreview() override {}
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
};

}  // namespace orvale::bench
