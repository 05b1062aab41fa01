<?xml version="1.0"?>
<!-- cdata-section-elements belongs to the xml method: the html method
     escapes the text of the elements it lists as usual. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" indent="no" cdata-section-elements="pre"/>
  <xsl:template match="/">
    <html><body><pre><xsl:value-of select="doc/code"/></pre></body></html>
  </xsl:template>
</xsl:stylesheet>
