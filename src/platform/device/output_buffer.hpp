// Standard output's bytes held until they are written, in a buffer of a
// fixed capacity. Besides appending, a writer of many short pieces (the
// print output) may copy straight into it: reserve gives room after the
// bytes held, commit counts what was copied there. The owner closes the room
// where the bytes must not bypass it (on a terminal, after a failed write).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace prismola {

class OutputBuffer {
public:
    explicit OutputBuffer(std::size_t capacity)
        : bytes_(new char[capacity]), capacity_(capacity), end_(bytes_.get()), limit_(bytes_.get()) {}

    // Room for size bytes after those held; null when it does not fit or the
    // room is closed. The limit is the buffer's start while closed, below
    // any room, so that one comparison decides.
    char* reserve(std::size_t size) const {
        return static_cast<std::ptrdiff_t>(size) <= limit_ - end_ ? end_ : nullptr;
    }
    // Of the room reserved, this many bytes are now held.
    void commit(std::size_t size) { end_ += size; }
    void openRoom(bool open) { limit_ = open ? bytes_.get() + capacity_ : bytes_.get(); }

    std::string_view held() const { return {bytes_.get(), static_cast<std::size_t>(end_ - bytes_.get())}; }
    std::size_t capacity() const { return capacity_; }
    std::size_t freeSpace() const { return capacity_ - held().size(); }
    // At most freeSpace bytes.
    void append(std::string_view bytes) { end_ = std::copy(bytes.begin(), bytes.end(), end_); }
    void clear() { end_ = bytes_.get(); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_;
    char* end_;
    char* limit_;
};

}  // namespace prismola
