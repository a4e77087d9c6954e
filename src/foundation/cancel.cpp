/*
 * Supplies one shared ICancelCheck that never asks a long operation to stop.
 */
#include "foundation/cancel.h"

namespace {

class CNeverCancel : public ICancelCheck {
public:
    bool Cancelled() override { return false; }
};

} // namespace

ICancelCheck& NeverCancel() {
    static CNeverCancel never;
    return never;
}
