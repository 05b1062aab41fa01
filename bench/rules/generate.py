#!/usr/bin/env python3
"""Writes the many-rule dispatch workloads into a folder: for each shape a
document and a stylesheet (NAME.xml, NAME.xsl), the same bytes every time.

    python3 bench/rules/generate.py DIR [--parents N]
    /usr/bin/time -f '%U %S' build/release/kelto DIR/parent.xml DIR/parent.xsl out
    /usr/bin/time -f '%U %S' xsltproc -o out DIR/parent.xsl DIR/parent.xml

Shapes: parent (300 rules pI/c), ancestor (pI//c), node (pI/node()), text
(pI/text()), key (200 rules key('k','vN') beside e), wide (20,000 rules eN
and 2,000 rules *[@k = N] of priority -0.1), names (300 rules eN, one per
name) and modes (the same elements through 50 modes)."""
import argparse
import os

XSL = 'xmlns:xsl="http://www.w3.org/1999/XSL/Transform"'


def stylesheet(body):
    return ('<xsl:stylesheet version="1.0" %s>\n<xsl:output method="text"/>\n' % XSL
            + body + '</xsl:stylesheet>\n')


def write(folder, name, xml, xsl):
    with open(os.path.join(folder, name + '.xml'), 'w') as f:
        f.write(xml)
    with open(os.path.join(folder, name + '.xsl'), 'w') as f:
        f.write(xsl)


def parents(n, rules, inner):
    return '<doc>\n' + ''.join('<p%d>%s</p%d>\n' % (i % rules, inner, i % rules) for i in range(n)) + '</doc>\n'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('dir')
    ap.add_argument('--parents', type=int, default=30000)
    a = ap.parse_args()
    os.makedirs(a.dir, exist_ok=True)
    n = a.parents
    rules = 300

    body = ''.join('<xsl:template match="p%d/c">%d</xsl:template>\n' % (i, i) for i in range(rules))
    write(a.dir, 'parent', parents(n, rules, '<c/><d/>'), stylesheet(body))

    body = ''.join('<xsl:template match="p%d//c">%d</xsl:template>\n' % (i, i) for i in range(rules))
    write(a.dir, 'ancestor', parents(n, rules, '<m><c/></m><d/>'), stylesheet(body))

    body = ''.join('<xsl:template match="p%d/node()">%d</xsl:template>\n' % (i, i) for i in range(rules))
    write(a.dir, 'node', parents(n, rules, 'text<e/><!--c--><?pi x?>'), stylesheet(body))

    body = ''.join('<xsl:template match="p%d/text()">%d</xsl:template>\n' % (i, i) for i in range(rules))
    write(a.dir, 'text', parents(n, rules, 'text<e/>more'), stylesheet(body))

    keys = 200
    body = '<xsl:key name="k" match="e" use="@v"/>\n<xsl:template match="e">-</xsl:template>\n'
    body += ''.join('<xsl:template match="key(\'k\',\'v%d\')">%d</xsl:template>\n' % (i, i) for i in range(keys))
    xml = '<doc>\n' + ''.join('<e v="v%d"/>\n' % (i % (keys * 2)) for i in range(n)) + '</doc>\n'
    write(a.dir, 'key', xml, stylesheet(body))

    names, preds, elements = 20000, 2000, 40000
    body = ''.join('<xsl:template match="e%d">%d</xsl:template>\n' % (i, i % 10) for i in range(names))
    body += ''.join('<xsl:template match="*[@k = %d]" priority="-0.1">k</xsl:template>\n' % i for i in range(preds))
    xml = '<doc>\n' + ''.join('<e%d k="%d"/>\n' % (i % names, i % preds) for i in range(elements)) + '</doc>\n'
    write(a.dir, 'wide', xml, stylesheet(body))

    body = ''.join('<xsl:template match="e%d">%d</xsl:template>\n' % (i, i % 10) for i in range(rules))
    xml = '<doc>\n' + ''.join('<e%d/>\n' % (i % rules) for i in range(n)) + '</doc>\n'
    write(a.dir, 'names', xml, stylesheet(body))

    modes = 50
    body = '<xsl:template match="/">%s</xsl:template>\n' % ''.join(
        '<xsl:apply-templates select="doc/*" mode="m%d"/>' % m for m in range(modes))
    for m in range(modes):
        body += ''.join('<xsl:template match="e%d" mode="m%d">%d</xsl:template>\n' % (i, m, i) for i in range(10))
        body += '<xsl:template match="*" mode="m%d">.</xsl:template>\n' % m
    xml = '<doc>\n' + ''.join('<e%d/>\n' % (i % 20) for i in range(n // 3)) + '</doc>\n'
    write(a.dir, 'modes', xml, stylesheet(body))


if __name__ == '__main__':
    main()
