// The confirmations dialog of the Options menu: five check boxes, one per
// bit of the confirmation mask, each showing the inverse of its bit (a set
// bit switches that question off). OK writes the mask back, F1 shows help
// topic 6 and keeps the dialog open, Cancel changes nothing.
#pragma once

// Edit mask in place; true when OK was chosen (mask rebuilt from the boxes).
bool EditConfirmations(int& mask);
// The same on the live setting `Confirmations`.
bool ConfirmationsDialog();
