#!/usr/bin/env python3
"""Writes the pictures of the statistics, achievements and daily stage: the three header
buttons, the toast's pill and one medal per achievement. Run from the repository root:
    tools/art/records_art.py
Each medal is the same round badge with a glyph of its own, in the art direction's palette."""
import os

UI = "Assets/Resources/Images/UI"
MEDALS = os.path.join(UI, "Achievements")
DARK = "#3B2314"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def button(fill, shade, glyph):
    # The header buttons' rounded square: shadow, lower shade, face, one highlight, outline.
    return svg(130, 130,
               f'<rect x="6" y="12" width="118" height="116" rx="40" fill="{DARK}" opacity="0.22"/>'
               f'<rect x="4" y="4" width="122" height="118" rx="40" fill="{shade}"/>'
               f'<rect x="4" y="4" width="122" height="108" rx="40" fill="{fill}"/>'
               f'<path d="M40,20.8 L90,20.8" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" opacity="0.35"/>'
               f'<rect x="4" y="4" width="122" height="118" rx="40" fill="none" stroke="{DARK}" stroke-width="4"/>'
               + glyph)


STATS = ''.join(
    f'<rect x="{x}" y="{y}" width="18" height="{92 - y}" rx="4" fill="{c}" stroke="{DARK}" stroke-width="4"/>'
    for x, y, c in ((28, 60, "#FFD23F"), (56, 38, "#FF8C42"), (84, 50, "#5DBB63"))) + \
    f'<path d="M22,94 L108,94" stroke="{DARK}" stroke-width="5" stroke-linecap="round"/>'
TROPHY = (f'<path d="M42,30 L88,30 L86,58 Q84,76 65,78 Q46,76 44,58 Z" fill="#FFD23F" stroke="{DARK}" stroke-width="4"/>'
          f'<path d="M42,38 Q26,38 28,52 Q30,62 44,62" fill="none" stroke="{DARK}" stroke-width="4"/>'
          f'<path d="M88,38 Q104,38 102,52 Q100,62 86,62" fill="none" stroke="{DARK}" stroke-width="4"/>'
          f'<rect x="58" y="78" width="14" height="12" fill="#F6B93B" stroke="{DARK}" stroke-width="4"/>'
          f'<rect x="44" y="88" width="42" height="12" rx="4" fill="#F6B93B" stroke="{DARK}" stroke-width="4"/>')
DAILY = (f'<rect x="28" y="32" width="74" height="66" rx="10" fill="#FFF4E0" stroke="{DARK}" stroke-width="4"/>'
         f'<path d="M30,36 Q30,32 38,32 L92,32 Q100,32 100,36 L100,50 L30,50 Z" fill="#E94F37" stroke="{DARK}" stroke-width="4"/>'
         f'<path d="M46,24 L46,40 M84,24 L84,40" stroke="{DARK}" stroke-width="6" stroke-linecap="round"/>'
         f'<path d="M65,58 L70,70 L83,71 L73,79 L76,92 L65,85 L54,92 L57,79 L47,71 L60,70 Z" fill="#FFD23F" '
         f'stroke="{DARK}" stroke-width="3" stroke-linejoin="round"/>')

TOAST = svg(960, 170,
            f'<rect x="6" y="12" width="950" height="154" rx="60" fill="{DARK}" opacity="0.22"/>'
            f'<rect x="4" y="4" width="950" height="154" rx="60" fill="#FFF4E0" stroke="{DARK}" stroke-width="4"/>'
            f'<rect x="20" y="126" width="918" height="18" rx="9" fill="#E8D5B5"/>')

# The Statistics and Achievements panels' paper: the options panel's look at their size.
PANEL = svg(1000, 1800,
            f'<rect x="14" y="26" width="980" height="1770" rx="60" fill="{DARK}" opacity="0.25"/>'
            f'<rect x="6" y="6" width="988" height="1780" rx="60" fill="#E8D5B5" stroke="{DARK}" stroke-width="5"/>'
            f'<rect x="22" y="22" width="956" height="1730" rx="48" fill="#FFF4E0"/>'
            f'<rect x="120" y="40" width="760" height="126" rx="32" fill="#8FD3F4" stroke="{DARK}" stroke-width="5"/>')

STAR = 'M0,-26 L7.6,-8 L27,-8 L11.5,4 L17,23 L0,12 L-17,23 L-11.5,4 L-27,-8 L-7.6,-8 Z'


def star(cx, cy, s=1.0, fill="#FFD23F"):
    return (f'<path transform="translate({cx},{cy}) scale({s})" d="{STAR}" fill="{fill}" stroke="{DARK}" '
            f'stroke-width="{4 / s:.1f}" stroke-linejoin="round"/>')


def burger(cx, cy, layers):
    out = f'<path d="M{cx-34},{cy+2} Q{cx-34},{cy-30} {cx},{cy-30} Q{cx+34},{cy-30} {cx+34},{cy+2} Z" fill="#E8A84C" stroke="{DARK}" stroke-width="4"/>'
    y = cy + 2
    for colour in layers:
        out += f'<rect x="{cx-36}" y="{y}" width="72" height="9" rx="4" fill="{colour}" stroke="{DARK}" stroke-width="3"/>'
        y += 9
    out += f'<rect x="{cx-34}" y="{y}" width="68" height="12" rx="5" fill="#E8A84C" stroke="{DARK}" stroke-width="4"/>'
    return out


def coin(cx, cy, r=20):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#F6B93B" stroke="{DARK}" stroke-width="4"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r*0.55:.1f}" fill="none" stroke="#FFD23F" stroke-width="4"/>')


def flame(cx, cy, s=1.0):
    return (f'<path transform="translate({cx},{cy}) scale({s})" d="M0,-30 Q20,-8 16,10 Q12,26 0,26 Q-12,26 -16,10 '
            f'Q-18,-4 -6,-12 Q-4,0 2,2 Q8,-10 0,-30 Z" fill="#FF5E5B" stroke="{DARK}" stroke-width="4"/>'
            f'<path transform="translate({cx},{cy}) scale({s})" d="M0,-2 Q9,8 7,16 Q4,22 0,22 Q-5,22 -7,16 '
            f'Q-8,8 0,-2 Z" fill="#FFE066"/>')


def check(cx, cy):
    return (f'<path d="M{cx-16},{cy} L{cx-4},{cy+12} L{cx+18},{cy-14}" fill="none" stroke="{DARK}" stroke-width="9" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{cx-16},{cy} L{cx-4},{cy+12} L{cx+18},{cy-14}" fill="none" stroke="#5DBB63" stroke-width="5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def barrel(cx, cy, fill="#C8553D"):
    return (f'<rect x="{cx-16}" y="{cy-20}" width="32" height="40" rx="8" fill="{fill}" stroke="{DARK}" stroke-width="4"/>'
            f'<path d="M{cx-16},{cy-7} L{cx+16},{cy-7} M{cx-16},{cy+7} L{cx+16},{cy+7}" stroke="{DARK}" stroke-width="3"/>')


def truck(cx, cy, fill):
    return (f'<rect x="{cx-22}" y="{cy-12}" width="30" height="20" rx="4" fill="{fill}" stroke="{DARK}" stroke-width="3"/>'
            f'<path d="M{cx+8},{cy-6} L{cx+16},{cy-6} L{cx+21},{cy+2} L{cx+21},{cy+8} L{cx+8},{cy+8} Z" fill="#FFF4E0" stroke="{DARK}" stroke-width="3"/>'
            f'<circle cx="{cx-12}" cy="{cy+10}" r="5" fill="#4A4A4A" stroke="{DARK}" stroke-width="2"/>'
            f'<circle cx="{cx+12}" cy="{cy+10}" r="5" fill="#4A4A4A" stroke="{DARK}" stroke-width="2"/>')


def medal(ring, glyph):
    # A round badge: ribbon tails, a shadow, the ring colour, the paper face, one highlight.
    return svg(128, 128,
               f'<path d="M40,96 L30,124 L46,116 L54,126 L60,100 Z" fill="#E94F37" stroke="{DARK}" stroke-width="3"/>'
               f'<path d="M88,96 L98,124 L82,116 L74,126 L68,100 Z" fill="#4FA3E0" stroke="{DARK}" stroke-width="3"/>'
               f'<circle cx="65" cy="62" r="56" fill="{DARK}" opacity="0.22"/>'
               f'<circle cx="64" cy="58" r="56" fill="{ring}" stroke="{DARK}" stroke-width="4"/>'
               f'<circle cx="64" cy="58" r="43" fill="#FFF4E0" stroke="{DARK}" stroke-width="3"/>'
               f'<path d="M40,34 Q52,22 70,22" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" fill="none" opacity="0.5"/>'
               + glyph)


GOLD, SILVER, ORANGE, GREEN = "#F6B93B", "#E8D5B5", "#FF8C42", "#5DBB63"
MEDAL_ART = {
    "FirstClear": medal(GREEN, check(64, 60)),
    "TenStages": medal(ORANGE, ''.join(f'<rect x="{36 + 12 * i}" y="{70 - 6 * i}" width="10" height="{10 + 6 * i}" '
                                        f'rx="3" fill="#5DBB63" stroke="{DARK}" stroke-width="2"/>' for i in range(5))),
    "ThreeStars": medal(GOLD, star(42, 66, 0.6) + star(64, 48, 0.75) + star(86, 66, 0.6)),
    "CollectionOne": medal(GOLD, star(64, 58, 1.0) + f'<circle cx="64" cy="58" r="8" fill="#FF8C42" stroke="{DARK}" stroke-width="2"/>'),
    "CollectionTwo": medal(GOLD, star(64, 58, 1.0) + f'<circle cx="64" cy="58" r="8" fill="#4FA3E0" stroke="{DARK}" stroke-width="2"/>'),
    "PerfectRun": medal(SILVER, ''.join(star(34 + 15 * i, 60, 0.42) for i in range(5))),
    "PerfectRunGold": medal(GOLD, ''.join(star(34 + 15 * i, 52 + (8 if i % 2 else 0), 0.42) for i in range(5))),
    "Tower": medal(ORANGE, burger(64, 50, ["#6BBF3A", "#6B3A1F", "#FFC93C", "#E8473B", "#6B3A1F"])),
    "Burgers": medal(SILVER, burger(64, 58, ["#6BBF3A", "#6B3A1F"])),
    "BurgersGold": medal(GOLD, burger(64, 58, ["#6BBF3A", "#FFC93C", "#6B3A1F"])),
    "CleanFever": medal("#FFB84C", flame(64, 56, 1.0) + check(84, 78)),
    "Fevers": medal("#FF5E5B", flame(48, 60, 0.7) + flame(80, 60, 0.7)),
    "TrickSwap": medal(ORANGE, barrel(46, 60, "#6BBF3A") + barrel(82, 60, "#E8473B") +
                       f'<path d="M46,32 Q64,20 82,32" fill="none" stroke="{DARK}" stroke-width="4" stroke-linecap="round"/>'),
    "TrickLid": medal(ORANGE, barrel(64, 66, "#FFC93C") +
                      f'<rect x="42" y="30" width="44" height="12" rx="6" fill="#8FD3F4" stroke="{DARK}" stroke-width="4"/>'),
    "TrickDecoy": medal(ORANGE, barrel(48, 60, "#E8473B") + barrel(80, 60, "#E8473B") +
                        f'<path d="M70,38 L90,82 M90,38 L70,82" stroke="#E94F37" stroke-width="6" stroke-linecap="round"/>'),
    "Trucks": medal(GOLD, truck(50, 48, "#FF8C42") + truck(78, 72, "#4FA3E0")),
    "Score": medal(GOLD, star(64, 56, 0.8) + f'<path d="M36,84 L92,84" stroke="{DARK}" stroke-width="5" stroke-linecap="round"/>'),
    "Relaxed": medal("#8FD3F4", f'<circle cx="64" cy="58" r="24" fill="#FFF4E0" stroke="{DARK}" stroke-width="4"/>'
                     f'<path d="M64,58 L64,42 M64,58 L76,64" stroke="{DARK}" stroke-width="4" stroke-linecap="round"/>'
                     f'<path d="M36,84 Q64,96 92,84" fill="none" stroke="#5DBB63" stroke-width="5" stroke-linecap="round"/>'),
    "Standard": medal("#E94F37", f'<circle cx="64" cy="58" r="24" fill="#FFF4E0" stroke="{DARK}" stroke-width="4"/>'
                      f'<path d="M64,58 L64,40 M64,58 L80,58" stroke="#E94F37" stroke-width="5" stroke-linecap="round"/>'),
    "Daily": medal("#4FA3E0", f'<rect x="38" y="36" width="52" height="46" rx="8" fill="#FFF4E0" stroke="{DARK}" stroke-width="4"/>'
                   f'<rect x="38" y="36" width="52" height="12" rx="6" fill="#E94F37" stroke="{DARK}" stroke-width="3"/>'
                   + check(64, 66)),
    "Coins": medal(GOLD, coin(50, 66, 16) + coin(78, 66, 16) + coin(64, 44, 16)),
}


def main():
    os.makedirs(MEDALS, exist_ok=True)
    files = {os.path.join(UI, "ButtonStats.svg"): button("#FFF4E0", "#E8D5B5", STATS),
             os.path.join(UI, "ButtonTrophy.svg"): button("#FFD23F", "#F6B93B", TROPHY),
             os.path.join(UI, "ButtonDaily.svg"): button("#8FD3F4", "#5FAFD6", DAILY),
             os.path.join(UI, "ToastPill.svg"): TOAST,
             os.path.join(UI, "RecordsPanel.svg"): PANEL}
    for name, art in MEDAL_ART.items():
        files[os.path.join(MEDALS, name + ".svg")] = art
    for path, text in files.items():
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
