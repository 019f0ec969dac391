/*
 * Pulls input through readInput a block at a time and gathers output until writeOutput has to be
 * called. A failed write sticks: outputError_ makes later writes return at once, and placeRoom
 * runs again after a transfer so that no more room is reserved.
 */
#include "platform/toolkit/buffered_streams.hpp"

namespace prismola {
namespace {

constexpr std::size_t outputBufferSize = 64 * 1024;
constexpr std::size_t inputBlockSize = 4096;

}  // namespace

BufferedStreams::BufferedStreams(bool inputIsTerminal, bool outputIsTerminal)
    : inputIsTerminal_(inputIsTerminal), outputIsTerminal_(outputIsTerminal), output_(outputBufferSize) {
    placeRoom();
    holdOutputIn(&output_);
}

std::optional<std::uint8_t> BufferedStreams::readByte() {
    if (inputPosition_ == input_.size()) {
        if (inputEnded_) return std::nullopt;
        input_.resize(inputIsTerminal_ ? 1 : inputBlockSize);
        const Transfer got = readInput(input_);
        // A count of 0 is the end or a failure; inputEnded_ then makes later calls return without
        // reading again.
        if (got.count == 0) {
            readError_ = got.error;
            inputEnded_ = true;
            input_.clear();
            inputPosition_ = 0;
            return std::nullopt;
        }
        input_.resize(got.count);
        inputPosition_ = 0;
    }
    return input_[inputPosition_++];
}

int BufferedStreams::writeBytes(std::string_view bytes) {
    if (outputError_ != 0) return outputError_;
    if (bytes.size() > output_.freeSpace()) {
        if (const int error = flushOutput()) return error;
    }
    // The held bytes have gone out by now, so order is kept when a piece larger than the buffer
    // bypasses it.
    if (bytes.size() > output_.capacity()) {
        outputError_ = writeOutput(bytes);
        placeRoom();
        return outputError_;
    }
    output_.append(bytes);
    return 0;
}

int BufferedStreams::flushOutput() {
    if (outputError_ == 0 && !output_.held().empty()) outputError_ = writeOutput(output_.held());
    output_.clear();
    placeRoom();
    return outputError_;
}

}  // namespace prismola
