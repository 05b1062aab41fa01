<?xml version="1.0"?>
<!-- The default decimal format exists without an unnamed xsl:decimal-format:
     the call reaches the unsupported formatting. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:decimal-format name="f"/>
  <xsl:template match="/">
    <out><xsl:value-of select="format-number(1, '0')"/></out>
  </xsl:template>
</xsl:stylesheet>
