<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:u="urn:u">
  <xsl:output method="text"/>
  <!-- Every element's value reads its whole subtree: a match that worked out
       each ancestor's value anew would cost the cube of the depth. -->
  <xsl:key name="k" match="u:a" use="concat(., @k)"/>
  <xsl:template match="/">
    <xsl:value-of select="count(key('k', 'x1'))"/>
    <xsl:text>:</xsl:text>
    <xsl:apply-templates select="//node()"/>
  </xsl:template>
  <xsl:template match="key('k', 'x1')//node()">X</xsl:template>
  <xsl:template match="node()"/>
</xsl:stylesheet>
