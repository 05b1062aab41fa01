#!/usr/bin/env python3
"""Writes a compile-heavy workload into a folder: a stylesheet of about 1.1 MB
whose one template holds 2,010 literal xsl:element instructions, nested up to
six deep, and 9,930 xsl:attribute instructions of 1 to 80 random characters
each, and a document of one element to apply it to (compile-heavy.xsl,
compile-heavy.xml), the same bytes every time. Compiling the stylesheet is
most of the run, and writing its result of about 650 KB the rest: a run of a
few tens of milliseconds whose heap grows in many small steps.

    python3 bench/pages/compile_heavy.py DIR
    /usr/bin/time -f '%U %S %R' build/release/kelto DIR/compile-heavy.xml DIR/compile-heavy.xsl out
"""
import argparse
import os
import random

ELEMENTS = 2010
ATTRIBUTES = 9930
DEEPEST = 6
# Letters, digits and punctuation, some of them escaped in the stylesheet
# and the result, and letters of two and three bytes in UTF-8.
CHARS = ('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;-_()[]/+=*#&<>"'
         'àéîõüßçñøåæœÀÉÎÕÜÇÑØÅÆ日本語文字列')


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def stylesheet(rng):
    # Each element's depth: the first is the root, each next one a child of
    # the one before it or a sibling of it or of one of its ancestors.
    depths = [1]
    for _ in range(ELEMENTS - 1):
        depths.append(rng.randint(2, min(depths[-1] + 1, DEEPEST)))
    attributes = [0] * ELEMENTS
    for _ in range(ATTRIBUTES):
        attributes[rng.randrange(ELEMENTS)] += 1
    out = ['<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">\n',
           '<xsl:template match="/">\n']
    open_depth = 0
    for n, depth in enumerate(depths):
        while open_depth >= depth:
            out.append('  ' * open_depth + '</xsl:element>\n')
            open_depth -= 1
        pad = '  ' * depth
        out.append('%s<xsl:element name="e%d">\n' % (pad, n))
        for a in range(attributes[n]):
            value = escape(''.join(rng.choice(CHARS) for _ in range(rng.randint(1, 80))))
            out.append('%s  <xsl:attribute name="a%d">%s</xsl:attribute>\n' % (pad, a, value))
        open_depth = depth
    while open_depth:
        out.append('  ' * open_depth + '</xsl:element>\n')
        open_depth -= 1
    out.append('</xsl:template>\n</xsl:stylesheet>\n')
    return ''.join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('dir')
    a = ap.parse_args()
    os.makedirs(a.dir, exist_ok=True)
    with open(os.path.join(a.dir, 'compile-heavy.xsl'), 'w', encoding='utf-8') as f:
        f.write(stylesheet(random.Random(65)))
    with open(os.path.join(a.dir, 'compile-heavy.xml'), 'w') as f:
        f.write('<doc/>\n')


if __name__ == '__main__':
    main()
