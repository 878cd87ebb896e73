#!/usr/bin/env python3
# Writes the game scene's backgrounds (day and evening), the counter drawn in front of the
# guests and the awning over the top: python3 tools/art/game_background.py Assets/Resources/Images/Background/IngameMap
import sys
O='#3B2314'
def bg(day):
    sky = ('#6EC3EE','#BFE7F8') if day else ('#3C4E8C','#F2A65A')
    p=[]
    a=p.append
    a('<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">')
    a(f'<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky[0]}"/><stop offset="1" stop-color="{sky[1]}"/></linearGradient>')
    a('<rect width="1080" height="900" fill="url(#s)"/>')
    if day:
        for cx,cy,s in ((250,230,1.0),(800,170,0.8),(560,330,0.6)):
            a(f'<g fill="#FFFFFF" opacity="0.9"><ellipse cx="{cx}" cy="{cy}" rx="{110*s}" ry="{40*s}"/><circle cx="{cx-40*s}" cy="{cy-25*s}" r="{45*s}"/><circle cx="{cx+35*s}" cy="{cy-35*s}" r="{55*s}"/></g>')
    else:
        a(f'<circle cx="860" cy="220" r="60" fill="#FFF4D6" stroke="{O}" stroke-width="4"/><circle cx="880" cy="205" r="12" fill="#F2E3B8"/><circle cx="845" cy="240" r="8" fill="#F2E3B8"/>')
        for x,y in ((150,160),(320,260),(520,140),(700,300),(980,380),(90,420),(420,430)):
            a(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFF4D6"/>')
    # far hills
    hill = '#9BD56B' if day else '#6E9A55'
    a(f'<path d="M-20,720 C120,600 300,610 430,690 C560,600 760,590 900,680 C980,630 1060,640 1100,660 L1100,760 L-20,760 Z" fill="{hill}" stroke="{O}" stroke-width="4"/>')
    # trees
    for x,y in ((330,640),(720,650)):
        a(f'<rect x="{x-9}" y="{y}" width="18" height="60" fill="#8B5A2B" stroke="{O}" stroke-width="3"/><circle cx="{x}" cy="{y-20}" r="42" fill="{"#5DBB63" if day else "#4A8A4E"}" stroke="{O}" stroke-width="4"/><circle cx="{x-14}" cy="{y-34}" r="12" fill="#FFFFFF" opacity="0.25"/>')
    # houses on the far side of the street
    for x,wall,roof in ((110,'#FFF4E0','#E94F37'),(870,'#FFE066','#E94F37'),(500,'#F7C59F','#C8553D')):
        y=620 if x==500 else 630
        a(f'<g><rect x="{x}" y="{y}" width="110" height="90" fill="{wall}" stroke="{O}" stroke-width="4"/><polygon points="{x-12},{y} {x+55},{y-58} {x+122},{y}" fill="{roof}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/><rect x="{x+40}" y="{y+44}" width="30" height="46" fill="#8B5A2B" stroke="{O}" stroke-width="3"/><rect x="{x+78}" y="{y+16}" width="22" height="22" fill="{"#8FD3F4" if day else "#FFE066"}" stroke="{O}" stroke-width="3"/></g>')
    # pavement where the guests stand
    pave = '#F4E1B5' if day else '#D9C49A'
    a(f'<rect x="-4" y="700" width="1088" height="190" fill="{pave}" stroke="{O}" stroke-width="4"/>')
    for x in range(60,1080,150):
        a(f'<line x1="{x}" y1="704" x2="{x-30}" y2="884" stroke="#E8D5B5" stroke-width="4"/>')
    # window pillars of the truck
    for x in (0,1050):
        a(f'<rect x="{x-4}" y="86" width="34" height="800" fill="#E06D22" stroke="{O}" stroke-width="4"/>')
    # the serving counter: a steel sill the pieces are dropped from
    a(f'<rect x="-4" y="880" width="1088" height="126" fill="#D5DDE3" stroke="{O}" stroke-width="5"/>')
    a('<rect x="0" y="886" width="1080" height="18" fill="#F2F6F8"/>')
    a('<rect x="0" y="972" width="1080" height="30" fill="#B8C3CB"/>')
    for x in (180,540,900):
        a(f'<rect x="{x-60}" y="930" width="120" height="8" rx="4" fill="#FFFFFF" opacity="0.6"/>')
    # kitchen wall with tiles
    a(f'<rect x="-4" y="1004" width="1088" height="920" fill="#FF8C42" stroke="{O}" stroke-width="5"/>')
    for row,y in enumerate(range(1130,1920,110)):
        off = 0 if row%2==0 else 75
        for x in range(-75+off,1080,150):
            a(f'<rect x="{x+8}" y="{y+8}" width="134" height="94" rx="10" fill="#FF9B57"/>')
    # wooden rail under the serving counter (the tray stands lower, on the barrel shelf)
    a(f'<rect x="-4" y="1040" width="1088" height="70" fill="#E8A86C" stroke="{O}" stroke-width="5"/>')
    a('<rect x="0" y="1046" width="1080" height="12" fill="#F2C08E"/>')
    a('</svg>')
    return '\n'.join(p)+'\n'
def awning():
    # The awning along the top, drawn in front of everything in the world (a served burger flies
    # under it) and behind the header's labels: 1080x120, a scalloped red and white edge.
    p=[]; a=p.append
    a('<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="120" viewBox="0 0 1080 120">')
    for i in range(9):
        x=i*120; col = '#E94F37' if i%2==0 else '#FFFFFF'
        a(f'<path d="M{x},0 L{x+120},0 L{x+120},78 A60,30 0 0 1 {x},78 Z" fill="{col}" stroke="{O}" stroke-width="4"/>')
    a('</svg>')
    return '\n'.join(p)+'\n'
def counter():
    # The counter between the guests and the cook, drawn in front of the guests so only their
    # upper bodies show over it: a steel ledge on a wooden panel. 1080x264, the top 44 for what
    # stands on the ledge; its foot meets the steel sill of the background.
    p=[]; a=p.append
    a('<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="264" viewBox="0 0 1080 264">')
    a(f'<rect x="-4" y="76" width="1088" height="192" fill="#E8A86C" stroke="{O}" stroke-width="5"/>')
    for y in (124, 172, 220):
        a(f'<line x1="0" y1="{y}" x2="1080" y2="{y}" stroke="#C98B52" stroke-width="4"/>')
    for x in (200, 560, 880):
        a(f'<circle cx="{x}" cy="100" r="5" fill="#C98B52"/>')
    a(f'<rect x="-4" y="44" width="1088" height="36" rx="6" fill="#D5DDE3" stroke="{O}" stroke-width="5"/>')
    a('<rect x="0" y="50" width="1080" height="10" fill="#F2F6F8"/>')
    # a napkin box and the bell, on the ledge
    a(f'<rect x="40" y="10" width="90" height="36" rx="6" fill="#E94F37" stroke="{O}" stroke-width="4"/><path d="M60,12 Q85,-8 110,12" fill="#FFFFFF" stroke="{O}" stroke-width="3"/>')
    a(f'<path d="M170,40 Q170,6 205,6 Q240,6 240,40 Z" fill="#F6B93B" stroke="{O}" stroke-width="4"/><rect x="155" y="38" width="100" height="10" rx="5" fill="#8B5A2B" stroke="{O}" stroke-width="3"/>')
    a('</svg>')
    return '\n'.join(p)+'\n'
open(sys.argv[1]+'/Counter.svg','w').write(counter())
open(sys.argv[1]+'/Awning.svg','w').write(awning())
open(sys.argv[1]+'/bg0.svg','w').write(bg(True))
open(sys.argv[1]+'/bg1.svg','w').write(bg(False))
