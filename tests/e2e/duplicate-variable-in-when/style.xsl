<?xml version="1.0"?>
<!-- A template and a for-each body that bind nothing themselves: a name
     bound twice inside their xsl:when is still a duplicate. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <xsl:for-each select="doc/item">
      <xsl:choose>
        <xsl:when test=". = 'b'">
          <xsl:variable name="y" select="1"/>
          <xsl:variable name="y" select="2"/>
        </xsl:when>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
