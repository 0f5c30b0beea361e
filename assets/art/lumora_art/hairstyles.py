"""The hair styles of the dress-up wardrobe beyond the four princesses' own (styles 5 to 8), in
close-up coordinates like theirs: (back path, [bang paths], [strand paths])."""

CAP = ("M330,38 C178,36 84,150 82,300 C80,350 90,390 110,410 C130,420 150,400 160,380 L500,380 "
       "C510,400 530,420 550,410 C570,390 580,350 578,300 C576,150 482,36 330,38 Z")


def _mirror(d):
    """The path data with every x mirrored about the face axis (x = 330)."""
    out, number, is_x = [], "", True
    tokens = d.replace(",", " , ").split()
    for t in tokens:
        if t == ",":
            out.append(",")
            continue
        head = ""
        while t and t[0].isalpha():
            head += t[0]
            t = t[1:]
        if head:
            is_x = True
            out.append(head)
        if t:
            v = float(t)
            out.append(f"{660 - v:g}" if is_x else f"{v:g}")
            is_x = not is_x
    return " ".join(out).replace(" , ", ",")


def bob():
    back = ("M330,36 C170,34 72,150 72,320 C72,440 86,540 146,592 C190,616 232,596 242,566 L418,566 "
            "C428,596 470,616 514,592 C574,540 588,440 588,320 C588,150 490,34 330,36 Z")
    bangs = ["M330,58 C226,58 146,120 132,246 C150,254 170,252 188,244 C230,252 280,254 330,250 "
             "C380,254 430,252 472,244 C490,252 510,254 528,246 C514,120 434,58 330,58 Z"]
    strands = ["M110,360 C112,440 130,520 170,570", "M550,360 C548,440 530,520 490,570", "M200,100 C260,76 400,76 460,100"]
    return back, bangs, strands


def ponytail():
    tail = ("M400,40 C500,-40 630,10 640,150 C652,300 612,500 646,700 C664,830 606,960 560,1010 "
            "C580,870 566,730 526,610 C486,490 506,310 476,170 C458,100 430,72 400,64 Z")
    back = CAP + " " + tail
    bangs = ["M330,60 C232,64 158,122 134,236 C196,182 276,152 356,150 C424,150 482,182 526,236 "
             "C512,122 430,60 330,60 Z"]
    strands = ["M560,200 C600,360 580,560 610,760", "M520,300 C540,480 540,640 570,860",
               "M380,50 C400,30 430,30 446,44", "M220,90 C280,66 380,66 440,90"]
    return back, bangs, strands


def twin_tails():
    left = ("M128,176 C28,196 -18,352 2,520 C20,680 -12,820 42,910 C86,800 112,680 132,560 "
            "C150,440 162,300 152,222 Z")
    back = CAP + " " + left + " " + _mirror(left)
    bangs = ["M330,64 C230,62 150,120 136,236 C180,190 230,160 280,150 C300,130 318,100 330,84 "
             "C342,100 360,130 380,150 C430,160 480,190 524,236 C510,120 430,62 330,64 Z"]
    strands = ["M60,300 C30,460 40,620 30,780", "M600,300 C630,460 620,620 630,780"]
    return back, bangs, strands


def side_sweep():
    fall = ("M104,250 C64,420 24,560 44,720 C64,880 24,1000 64,1170 C120,1200 180,1190 226,1160 "
            "C204,1000 244,880 224,720 C204,600 166,460 154,300 Z")
    tuck = "M556,260 C580,330 580,400 560,450 C548,420 540,360 526,300 Z"
    back = CAP + " " + fall + " " + tuck
    bangs = ["M330,60 C430,60 512,120 528,236 C480,190 420,176 360,180 C300,184 236,214 176,270 "
             "C166,290 158,310 150,330 C140,200 200,60 330,60 Z"]
    strands = ["M90,600 C70,760 100,900 80,1060", "M170,620 C150,780 180,920 160,1100", "M470,120 C380,100 300,120 230,170"]
    return back, bangs, strands


STYLES = {5: bob, 6: ponytail, 7: twin_tails, 8: side_sweep}
