"""The UI kit: round buttons, panels, dialog, page dots, chooser frames, album frames."""
from .svg import OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, text, star_path, heart_path, sparkle_path
from .icons import glyph, gear

ROSE = ("#ffc2d2", "#f2839f")
LILAC = ("#e2d3ff", "#a98ce6")
MINT = ("#c4f5df", "#52c79b")
PEACH = ("#ffe0bd", "#f5a05f")
SKY = ("#cfe8ff", "#6fa8e6")
GOLD = ("#fff0b8", "#f0b43c")
CREAM = "#fff7e8"


def round_button(size, colours, content, shadow=True):
    """A round button `size` points square: soft drop shadow, gradient body, glossy rim."""
    s = Svg(size, size)
    c = size / 2
    r = size / 2 - max(5, size * 0.07)
    cy = c - size * 0.02
    sh = s.shadow(dy=size * 0.035, blur=size * 0.03, opacity=0.35) if shadow else None
    body = s.lin([(0, colours[0]), (1, colours[1])])
    rim = s.lin([(0, "#ffffff", 0.85), (1, "#ffffff", 0.0)])
    parts = [circle(c, cy, r, fill=body, stroke=OUTLINE, sw=max(2.5, size * 0.035)),
             ellipse(c, cy - r * 0.45, r * 0.62, r * 0.36, fill=rim),
             content(s, c, cy, r)]
    s.add(g(parts, filter=sh))
    return s


def glyph_button(size, colours, name, scale=0.62):
    return round_button(size, colours, lambda s, cx, cy, r: glyph(name, cx, cy + r * 0.04, r * 2 * scale,
                                                                   sw=max(4, 7 * 48 / (r * 2 * scale) * 0.9)))


def pill(w, h, colours, label, size=None, icon=None):
    s = Svg(w, h)
    sh = s.shadow(dy=h * 0.05, blur=h * 0.04, opacity=0.35)
    body = s.lin([(0, colours[0]), (1, colours[1])])
    gloss = s.lin([(0, "#ffffff", 0.8), (1, "#ffffff", 0)])
    m = max(5, h * 0.08)
    bh = h - 2 * m - h * 0.04
    parts = [rect(m, m, w - 2 * m, bh, rx=bh / 2, fill=body, stroke=OUTLINE, sw=max(2.5, h * 0.04)),
             rect(m + bh * 0.3, m + bh * 0.1, w - 2 * m - bh * 0.6, bh * 0.38, rx=bh * 0.19, fill=gloss)]
    size = size or bh * 0.5
    tx = w / 2
    if icon:
        parts.append(glyph(icon, m + bh * 0.62, m + bh / 2, bh * 0.62, sw=6))
        tx = w / 2 + bh * 0.3
    parts.append(text(tx, m + bh / 2 + size * 0.36, label, size, fill="#ffffff", stroke=OUTLINE, sw=size * 0.16))
    s.add(g(parts, filter=sh))
    return s


def settings_glyph(open_):
    def content(s, cx, cy, r):
        out = gear(cx, cy, r * 0.62)
        if open_:
            out += circle(cx + r * 0.55, cy - r * 0.55, r * 0.22, fill="#f2839f", stroke=OUTLINE, sw=3)
        return out
    return content


def panel(w, h, fill=CREAM, border="#f2a7bb", radius=28, shadow=True):
    s = Svg(w, h)
    m = 8
    sh = s.shadow(dy=5, blur=4, opacity=0.3) if shadow else None
    inner = s.lin([(0, "#ffffff"), (1, fill)])
    s.add(g([rect(m, m, w - 2 * m, h - 2 * m - 4, rx=radius, fill=border, stroke=OUTLINE, sw=3.5),
             rect(m + 9, m + 9, w - 2 * m - 18, h - 2 * m - 22, rx=radius - 8, fill=inner, stroke=OUTLINE,
                  sw=2, stroke_opacity=0.35)], filter=sh))
    return s


def dialog_panel():
    """490 x 460: the message sits around (245, 328) from the bottom-left, OK at 172.5 and cancel at
    72.5 from the bottom, all centred."""
    w, h = 490, 460
    s = panel(w, h, fill="#fff1f5", border="#f59ab2", radius=36)
    # Little crown over the top edge, inside the picture.
    s.add(path("M200,30 L214,8 L232,26 L245,4 L258,26 L276,8 L290,30 Z", fill="#ffd86b", stroke=OUTLINE, sw=3))
    for x in (214, 245, 276):
        s.add(circle(x, 8 if x != 245 else 4, 4.5, fill="#ff8fb0", stroke=OUTLINE, sw=2))
    for x, y in ((48, 60), (442, 60), (40, 410), (450, 410)):
        s.add(path(sparkle_path(x, y, 10), fill="#ffc8d8"))
    return s


def dot(on):
    s = Svg(18, 18)
    if on:
        f = s.lin([(0, "#ffb3c6"), (1, "#ee6f92")])
        s.add(circle(9, 9, 7.2, fill=f, stroke=OUTLINE, sw=2))
        s.add(circle(7, 6.5, 2, fill="#ffffff", opacity=0.8))
    else:
        s.add(circle(9, 9, 6, fill="#fff7ee", stroke=OUTLINE, sw=2, stroke_opacity=0.6))
    return s


def photo_frame():
    """Frame under a photo, which the album scales into its inner window (269 x 355 shows it whole)."""
    w, h = 312, 404
    s = Svg(w, h)
    sh = s.shadow(dy=6, blur=5, opacity=0.35)
    s.add(g([rect(6, 6, w - 12, h - 16, rx=10, fill="#fffaf2", stroke=OUTLINE, sw=3),
             rect(20, 20, w - 40, h - 44, rx=4, fill="#f3e2ea", stroke=OUTLINE, sw=1.5, stroke_opacity=0.4)],
            filter=sh))
    s.add(rect(w / 2 - 40, -2, 80, 26, rx=4, fill="#f7c6d4", opacity=0.85, transform=f"rotate(-4 {w/2} 10)"))
    return s


def icon_bg():
    s = Svg(104, 96)
    sh = s.shadow(dy=3, blur=2.5, opacity=0.3)
    f = s.lin([(0, "#ffffff"), (1, "#ffe6ee")])
    s.add(g(rect(7, 5, 90, 82, rx=24, fill=f, stroke=OUTLINE, sw=3), filter=sh))
    s.add(rect(14, 12, 76, 68, rx=18, fill="none", stroke="#f6a9bf", sw=2, stroke_dasharray="5 5"))
    return s


def cell_bg():
    s = Svg(132, 132)
    sh = s.shadow(dy=3, blur=2.5, opacity=0.28)
    f = s.rad([(0, "#ffffff"), (1, "#fde3ec")], r=0.7)
    s.add(g(rect(5, 4, 122, 120, rx=28, fill=f, stroke=OUTLINE, sw=3), filter=sh))
    return s


def cell_sel():
    """The ring round the item she wears, laid over its cell."""
    s = Svg(132, 132)
    s.add(rect(4, 3, 124, 122, rx=29, fill="none", stroke="#ff7fa6", sw=6))
    s.add(path(heart_path(112, 18, 9), fill="#ff7fa6", stroke=OUTLINE, sw=1.5))
    return s


def popup_bg():
    """The chooser strip under the dress-up doll, 636 x 156; its table fills (10, 8) to
    (626, 148) from the bottom-left."""
    w, h = 636, 156
    s = Svg(w, h)
    sh = s.shadow(dy=-3, blur=4, opacity=0.3)
    f = s.lin([(0, "#fff8fb"), (1, "#fde9f1")])
    s.add(g([rect(3, 3, w - 6, h - 6, rx=30, fill="#f59ab2", stroke=OUTLINE, sw=3.5),
             rect(10, 9, w - 20, h - 18, rx=24, fill=f, stroke=OUTLINE, sw=2, stroke_opacity=0.4)], filter=sh))
    return s


def makeup_box():
    """130 x 490: the colour list (110 x 470) sits at (10, 8) from its bottom-left."""
    w, h = 130, 490
    s = Svg(w, h)
    sh = s.shadow(dy=4, blur=4, opacity=0.35)
    f = s.lin([(0, "#f9c9d8"), (1, "#e98fad")], 0, 0, 1, 0)
    inner = s.lin([(0, "#fff7fa"), (1, "#fde7ef")])
    s.add(g([rect(2, 2, w - 4, h - 6, rx=26, fill=f, stroke=OUTLINE, sw=3.5),
             rect(9, 12, 112, h - 26, rx=20, fill=inner, stroke=OUTLINE, sw=2, stroke_opacity=0.45)], filter=sh))
    s.add(rect(40, -4, 50, 14, rx=7, fill="#ffd86b", stroke=OUTLINE, sw=2.5))
    return s


def settings_box():
    """Folds under the settings button: 112 x 380, hung by its top centre at (60, 940)."""
    w, h = 112, 380
    s = Svg(w, h)
    sh = s.shadow(dy=4, blur=3, opacity=0.3)
    f = s.lin([(0, "#fff4f7"), (1, "#fbd9e4")])
    s.add(g(rect(8, 4, w - 16, h - 12, rx=40, fill=f, stroke=OUTLINE, sw=3), filter=sh))
    return s


def arrow_button(name):
    s = Svg(100, 66)
    sh = s.shadow(dy=3, blur=2.5, opacity=0.32)
    f = s.lin([(0, LILAC[0]), (1, LILAC[1])])
    s.add(g([rect(8, 5, 84, 52, rx=26, fill=f, stroke=OUTLINE, sw=3),
             glyph(name, 50, 31, 40, sw=6)], filter=sh))
    return s


def solid_brush():
    s = Svg(64, 64)
    s.add(circle(32, 32, 31, fill="#ffffff"))
    return s


def transparent():
    s = Svg(4, 4)
    return s


def build(reg):
    add = reg.add
    add("common/public_btn_settings_off.png", round_button(100, LILAC, settings_glyph(False)))
    add("common/public_btn_settings_on.png", round_button(100, LILAC, settings_glyph(True)))
    add("common/public_btn_more.png", glyph_button(100, PEACH, "more", 0.52))
    add("common/public_btn_next.png", glyph_button(100, MINT, "next"))
    add("common/public_btn_back.png", glyph_button(100, ROSE, "back"))
    add("common/settings_box.png", settings_box())
    add("common/settings_btn_home.png", glyph_button(84, SKY, "home", 0.6))
    add("common/settings_btn_reset.png", glyph_button(84, GOLD, "reset", 0.6))
    add("common/settings_btn_sound_on.png", glyph_button(84, MINT, "sound_on", 0.62))
    add("common/settings_btn_sound_off.png", glyph_button(84, ("#e6e0e8", "#a79aa8"), "sound_off", 0.62))
    add("common/dot_1.png", dot(False))
    add("common/dot_2.png", dot(True))
    add("common/show_btn_home.png", glyph_button(100, SKY, "home"))
    add("common/album_del.png", glyph_button(100, PEACH, "edit", 0.56))
    add("common/album_delete.png", glyph_button(72, ("#ffb8b8", "#e65c6c"), "trash", 0.56))
    add("common/bg_photo.png", photo_frame())
    add("dialog_bg.png", dialog_panel())
    add("dialog_btn_ok.png", pill(224, 84, MINT, "OK", 34))
    add("dialog_btn_cancel.png", pill(224, 84, ROSE, "Cancel", 30))
    add("home/home_btn_play.png", pill(300, 132, ROSE, "PLAY", 50, icon="play"))
    add("home/home_btn_sound_on.png", glyph_button(130, MINT, "sound_on"))
    add("home/home_btn_sound_off.png", glyph_button(130, ("#e6e0e8", "#a79aa8"), "sound_off"))
    add("home/home_btn_moregames.png", glyph_button(130, PEACH, "more", 0.5))
    add("show/share_btn_home.png", glyph_button(130, SKY, "home"))
    add("show/share_btn_bg.png", glyph_button(130, PEACH, "more", 0.5))
    add("show/share_btn_photo.png", glyph_button(130, ROSE, "photo", 0.6))
    add("show/share_btn_album.png", glyph_button(100, GOLD, "album", 0.62))
    add("dressui/dressup_btn_top.png", arrow_button("up"))
    add("dressui/dressup_btn_down.png", arrow_button("down"))
    add("dressui/icon_bg.png", icon_bg())
    add("dressui/cell_bg.png", cell_bg())
    add("dressui/popup_bg.png", popup_bg())
    add("dressui/cell_sel.png", cell_sel())
    add("dressui/close.png", glyph_button(64, ROSE, "close", 0.5))
    add("make/makeup_box.png", makeup_box())
    add("pen/solid_brush_64.png", solid_brush())
    add("loading/transparent.png", transparent())
