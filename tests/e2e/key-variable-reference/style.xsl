<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <!-- A key's match and use may not refer to variables: keys are indexed
       where no variable is bound. -->
  <xsl:variable name="attribute" select="'owner'"/>
  <xsl:key name="person" match="person" use="@id"/>
  <xsl:key name="byOwner" match="item" use="@*[name() = $attribute]"/>
  <xsl:template match="/">
    <xsl:for-each select="key('byOwner', 'p1')">
      <xsl:value-of select="."/>,</xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
