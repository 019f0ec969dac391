/*
 * Collects output in a 64 KiB buffer and hands input out byte by byte from what was last read.
 * writeBytes fills the buffer and flushOutput passes it to writeOutput, while placeReserveLimit
 * runs again wherever the error state may have changed. The first output error sticks, and later
 * writes return it at once.
 */
#include "platform/device/buffered_streams.hpp"

#include <algorithm>

namespace prismola {
namespace {

constexpr std::size_t outputBufferSize = 64 * 1024;
constexpr std::size_t inputBlockSize = 4096;

}  // namespace

BufferedStreams::BufferedStreams(bool inputIsTerminal, bool outputIsTerminal)
    : inputIsTerminal_(inputIsTerminal),
      outputIsTerminal_(outputIsTerminal),
      buffer_(new char[outputBufferSize]),
      end_(buffer_.get()) {
    placeReserveLimit();
}

void BufferedStreams::placeReserveLimit() {
    // On a terminal the bytes may need their glyphs; after a failure every
    // write must see it: there the limit is the buffer's start, below any room.
    const bool reservable = !outputIsTerminal_ && outputError_ == 0;
    reserveLimit_ = reservable ? buffer_.get() + outputBufferSize : buffer_.get();
}

std::optional<std::uint8_t> BufferedStreams::readByte() {
    if (inputPosition_ == input_.size()) {
        if (inputEnded_) return std::nullopt;
        input_.resize(inputIsTerminal_ ? 1 : inputBlockSize);
        const Transfer got = readInput(input_);
        // A count of 0 stands for end and failure alike: readError_ keeps the error, and later
        // calls return nothing without reading again.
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
    if (bytes.size() > static_cast<std::size_t>(buffer_.get() + outputBufferSize - end_)) {
        if (const int error = flushOutput()) return error;
    }
    // Such a text is also larger than any room left, so the flush above has already emptied the
    // buffer and the bytes keep their order.
    if (bytes.size() > outputBufferSize) {
        outputError_ = writeOutput(bytes);
        placeReserveLimit();
        return outputError_;
    }
    end_ = std::copy(bytes.begin(), bytes.end(), end_);
    return 0;
}

int BufferedStreams::flushOutput() {
    if (outputError_ == 0 && end_ != buffer_.get())
        outputError_ = writeOutput({buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get())});
    // The buffer is emptied even after a failed write, so the held bytes are dropped.
    end_ = buffer_.get();
    placeReserveLimit();
    return outputError_;
}

}  // namespace prismola
