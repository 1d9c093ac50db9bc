#pragma once

#include <string>

namespace dais {

/// The address of something to load.
struct URLRequest {
    URLRequest() = default;
    explicit URLRequest(std::string url) : url(std::move(url)) {}

    std::string url;
};

}  // namespace dais
