#pragma once

// The user's preferences that the game host reads. Only the preferred game resolution is kept so
// far, in memory; a stored value of 0 or less reads as -1 (use the view's own size).

class Preferences
{
public:
    static Preferences& GetInst();

    double GetResolutionWidthScale() const { return width_ > 0 ? width_ : -1; }
    double GetResolutionHeightScale() const { return height_ > 0 ? height_ : -1; }
    void SetResolutionScale(double width, double height)
    {
        width_ = width;
        height_ = height;
    }

private:
    Preferences() = default;
    double width_ = 0;
    double height_ = 0;
};
