/*
 * Appends at the end and consumes by moving begin_, while pending_ counts the unconsumed bytes.
 */
#include "XQMessengerKit/inet/inetcore/memfile.h"

#include <stdexcept>

void memfile::write(const char* bytes, size_t n) {
    if (buffer_.capacity() <= 255) buffer_.reserve(buffer_.size() + 256);
    buffer_.append(bytes, n);
    pending_ += n;
}

void memfile::writedSize(size_t n) {
    if (n > pending_) throw std::out_of_range("wsize+m_begin<=tmpsize");
    size_t p = begin_ + n;
    begin_ = p;
    // For example, with 10000 bytes consumed to p = 6000, the 4000 left are fewer, so 6000 bytes
    // are erased and begin_ is 0.
    if (p > 4096 && buffer_.size() - p < p) {
        buffer_.erase(0, p);
        begin_ = 0;
    }
    pending_ -= n;
    if (pending_ == 0 && begin_ > 1024) {
        buffer_.clear();
        begin_ = 0;
    }
}
