<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The lone instruction of a branch, inside a for-each: its failure names
       that instruction and the node the loop is at. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="doc/v">
      <xsl:choose>
        <xsl:when test=". = 1">one</xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="document('x', 2)"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
