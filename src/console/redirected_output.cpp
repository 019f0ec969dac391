#include "console/redirected_output.hpp"

#include "platform/os_services.hpp"

namespace prismola {

void RedirectedOutput::putText(std::string_view bytes) {
    std::size_t plain = 0;  // start of the run of bytes that go out unchanged
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b > 13) {
            ++outputColumn_;
            continue;
        }
        switch (b) {
            case 10:
            case 13:
                os_.writeBytes(bytes.substr(plain, i - plain));
                os_.writeBytes("\r\n");
                plain = i + 1;
                outputColumn_ = 1;
                break;
            case 11:
            case 12:
                outputColumn_ = 1;
                break;
            case 9:
                outputColumn_ = static_cast<std::uint8_t>(((outputColumn_ - 1) / 8 + 1) * 8 + 1);
                break;
            default:
                ++outputColumn_;
        }
    }
    os_.writeBytes(bytes.substr(plain));
}

void RedirectedOutput::newLine() {
    os_.writeBytes("\r\n");
    outputColumn_ = 1;
}

}  // namespace prismola
