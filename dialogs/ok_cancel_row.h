#pragma once
// The row of "Ok" and "Cancel" buttons at the foot of the settings dialogs,
// right-aligned: Ok is the default button and runs accept(), Cancel rejects.
class QDialog;
class QHBoxLayout;

QHBoxLayout *ok_cancel_row(QDialog *dialog);
