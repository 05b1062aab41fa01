<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <!-- A key's match may not call key() either, in a predicate or as the
       pattern's start. -->
  <xsl:key name="b" match="key('a', 'v')" use="."/>
  <xsl:key name="a" match="x[key('b', 'v')]" use="."/>
  <xsl:template match="/">
    <xsl:value-of select="count(key('a', '1'))"/>
  </xsl:template>
</xsl:stylesheet>
