<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <!-- current() in a key's use is the node being indexed. -->
  <xsl:key name="a" match="val" use="current()/@k"/>
  <xsl:key name="c" match="val" use="../item[@ref = current()/@k]"/>
  <xsl:template match="/">
    <xsl:value-of select="key('a', 'one')"/>
    <xsl:text>|</xsl:text>
    <xsl:value-of select="key('c', 'first')"/>
  </xsl:template>
</xsl:stylesheet>
