<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:a="urn:a" xmlns:b="urn:b">
  <!-- Selected values in a row, each with its own binding of the prefix p:
       each names the key of its own namespace. -->
  <xsl:output method="text"/>
  <xsl:key name="a:k" match="v" use="@x"/>
  <xsl:key name="b:k" match="v" use="@y"/>
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="first" select="count(key('p:k', '1'))" xmlns:p="urn:a"/>
      <xsl:with-param name="second" select="count(key('p:k', '1'))" xmlns:p="urn:b"/>
      <xsl:with-param name="third" select="count(key('p:k', '2'))" xmlns:p="urn:a"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="first"/><xsl:param name="second"/><xsl:param name="third"/>
    <xsl:value-of select="concat($first, ' ', $second, ' ', $third, '&#10;')"/>
  </xsl:template>
</xsl:stylesheet>
