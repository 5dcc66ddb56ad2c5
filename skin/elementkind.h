#pragma once

namespace tamberlo {

// What a skinned element is; reported with every element event so that a
// window can dispatch on it.
enum class ElementKind : int {
    TitleButton = 1,
    Button = 2,
    Label = 3,
    PictureBox = 4,
    Hyperlink = 5,
    IconButton = 7,
    List = 8,
    TextBox = 9,
    CheckBox = 10,
    ProgressBar = 12,
    GroupBox = 16,
    NavigationTab = 100,
};

// Title-bar style flags of a skin window; the button flags are also the
// numbers of the title-bar buttons.
namespace titleflag {
constexpr int Icon = 1;
constexpr int Title = 2;
constexpr int Close = 4;
constexpr int Maximise = 8;
constexpr int Minimise = 16;
constexpr int Menu = 32;
constexpr int Appearance = 64;
} // namespace titleflag

// Text effects of labels and hyperlinks.
namespace texteffect {
constexpr int None = 0;
constexpr int Halo = 3;
constexpr int Shadow = 4;
} // namespace texteffect

// Window effects of a skin window.
namespace windoweffect {
constexpr int None = 0;
constexpr int RevealFromTop = 5;
constexpr int FadeOut = 6;
} // namespace windoweffect

} // namespace tamberlo
