// Standard input and output as every platform's process services keep them:
// input read in blocks (from a terminal one byte at a time, so that nothing
// typed ahead is taken before it is wanted), output held in a buffer until
// it is flushed or full, the first failure of each remembered. A platform
// gives only the transfers of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/device/os_services.hpp"

namespace prismola {

class BufferedStreams : public OsServices {
public:
    bool inputIsTerminal() const override { return inputIsTerminal_; }
    bool outputIsTerminal() const override { return outputIsTerminal_; }
    std::optional<std::uint8_t> readByte() override;
    int readError() const override { return readError_; }
    bool inputBuffered() const override { return inputPosition_ < input_.size(); }
    int writeBytes(std::string_view bytes) override;
    int flushOutput() override;
    bool outputFailed() const override { return outputError_ != 0; }

protected:
    BufferedStreams(bool inputIsTerminal, bool outputIsTerminal);
    // What is still held is not written here (the transfer is gone by then):
    // the platform's destructor flushes.
    ~BufferedStreams() override = default;

    struct Transfer {
        std::size_t count = 0;  // 0 without an error: the end of the input
        int error = 0;          // an errno
    };
    // Reads what standard input has, up to into's size, waiting for at least one byte.
    virtual Transfer readInput(std::span<std::uint8_t> into) = 0;
    // Writes all of the bytes (CP437 text, shown by its glyphs where
    // standard output is a terminal) to standard output: 0, or the errno of
    // the write that failed.
    virtual int writeOutput(std::string_view bytes) = 0;

private:
    // On a terminal the bytes may need their glyphs; after a failure every
    // write must see it: only otherwise is there room to reserve.
    void placeRoom() { output_.openRoom(!outputIsTerminal_ && outputError_ == 0); }

    bool inputIsTerminal_;
    bool outputIsTerminal_;
    OutputBuffer output_;
    std::vector<std::uint8_t> input_;
    std::size_t inputPosition_ = 0;
    bool inputEnded_ = false;
    int readError_ = 0;
    int outputError_ = 0;
};

}  // namespace prismola
