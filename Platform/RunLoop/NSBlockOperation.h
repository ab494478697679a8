// An operation that runs a block.
#pragma once

#include <functional>
#include <memory>

#include "Platform/RunLoop/NSOperation.h"

// An operation whose main runs the stored block once; it does nothing when the block is empty, as
// with the default constructor.
class NSBlockOperation final : public NSOperation {
    QD_CLASS(NSBlockOperation, NSOperation)
public:
    NSBlockOperation() = default;
    explicit NSBlockOperation(std::function<void()> block) : block_(std::move(block)) {}
    static std::shared_ptr<NSBlockOperation> blockOperationWithBlock(std::function<void()> block) {
        return std::make_shared<NSBlockOperation>(std::move(block));
    }
    void main() override {
        if (block_) block_();
    }

private:
    std::function<void()> block_;
};
