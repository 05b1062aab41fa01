<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:a="urn:a" xmlns:b="urn:b">
  <!-- Node sets found only as they are read, selected by with-params that
       bind the prefix p each to its own namespace, and read in the called
       template, where p is bound to neither: each reads the key of the
       namespace its with-param gave p. -->
  <xsl:output method="text"/>
  <xsl:key name="a:k" match="v" use="@x"/>
  <xsl:key name="b:k" match="v" use="@y"/>
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="first" select="doc/v[key('p:k', '1') = .]" xmlns:p="urn:a"/>
      <xsl:with-param name="second" select="doc/v[key('p:k', '1') = .]" xmlns:p="urn:b"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t" xmlns:p="urn:other">
    <xsl:param name="first"/><xsl:param name="second"/>
    <xsl:for-each select="$first"><xsl:value-of select="."/></xsl:for-each>
    <xsl:text> </xsl:text>
    <xsl:for-each select="$second"><xsl:value-of select="."/></xsl:for-each>
    <xsl:text>&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
