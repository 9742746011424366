#pragma once
// The About box: an animated picture of a small board with the program's
// name and version. Shown once at start-up as a splash (without buttons) and
// from the Help menu (with a Close button).
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class about_picture : public QWidget {
    Q_OBJECT
public:
    static constexpr int picture_width = 400;
    static constexpr int picture_height = 470;
    explicit about_picture(QWidget *parent = nullptr);
    // Animation phase 0..1, advanced by the timer while the box is shown.
    double phase() const { return phase_; }
    void set_phase(double p);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void step();
    QTimer timer_;
    QElapsedTimer clock_;
    double phase_ = 0;
};

class win_help_about : public QDialog {
    Q_OBJECT
public:
    explicit win_help_about(QWidget *parent = nullptr);
    about_picture *picture() const { return picture_; }
    // The button row exists only once the main window does.
    bool has_buttons() const { return has_buttons_; }

private:
    about_picture *picture_;
    bool has_buttons_ = false;
};
