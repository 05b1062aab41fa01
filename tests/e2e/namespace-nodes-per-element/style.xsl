<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- One declaration in scope on several elements is a namespace node of
       each of them, the implicit xml namespace included. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="/r/*/namespace::*">
      <xsl:value-of select="concat(name(), '@', name(..), ' ')"/>
    </xsl:for-each>
    counts: <xsl:value-of select="concat(count(/r/*/namespace::*), ' ', count(//*/namespace::*), ' ',
                                         count(//namespace::*), ' ', count(//namespace::xml))"/>
    unions: <xsl:value-of select="concat(count(/r/*/namespace::* | /r/namespace::*), ' ',
                                         count(r/a/namespace::p | r/b/namespace::p))"/>
    ids: <xsl:value-of select="concat(generate-id(r/a/namespace::p) = generate-id(r/b/namespace::p), ' ',
                                      generate-id(r/a/namespace::p) = generate-id(r/a/namespace::p), ' ',
                                      generate-id(r/a/namespace::p) = generate-id(r/a), ' ',
                                      generate-id(r/a/namespace::p) = generate-id(r/a/@x), ' ',
                                      translate(generate-id(r/a/namespace::p),
                                                'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-', '') = '')"/>
    axes: <xsl:value-of select="concat(count(//namespace::*/..), ' ', count(//c/namespace::*/ancestor::*), ' ',
                                       name((//namespace::p)[last()]/..), ' ',
                                       count(r/a/namespace::*/following::*), ' ',
                                       count(r/b/namespace::*/preceding::*))"/>
    <xsl:text>&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
